// Fuzz target: one language's text table, then every text of it as a screen shows it: line
// breaks turned into breaks and its arguments filled in.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/JsonMgr.h"
#include "framework/LocalizationData.h"
#include "framework/Model_LocalizationText.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const LocalizationData table = JsonMgr::ParseJson<LocalizationData>(FuzzInput::Text(data, size), "fuzz");
    const std::vector<std::string> args = {"12", "Level", "{0}", "{{", ""};
    for (const LocalizationData::ContentConfig& config : table.LanguageConfigList()) {
        (void)LocalizationData::NameOf(config.contentType);
        const std::string format = Model_LocalizationText::ReplaceLineBreaks(config.content);
        (void)Model_LocalizationText::FormatContent(format, args);
        (void)Model_LocalizationText::FormatContent(format, {});
    }
    return 0;
}
