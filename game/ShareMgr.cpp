// The share texts and the link are read at each share: sharing is rare, and a settings change
// then needs no restart.
#include "game/ShareMgr.h"

#include "engine/core/Log.h"
#include "framework/Model_LocalizationText.h"
#include "platform/DeploymentSettings.h"
#include "platform/share/ShareService.h"
#include "platform/storepage/StorePageLink.h"

// Builds the subject and text of a share in the current language and passes them to the share
// service. ShareGame gets the store link first, BuildShareContent then fills the localized
// formats, and the service is reached only when both formats were found. Nothing is kept between
// calls.
void ShareMgr::ShareGame(const std::string& externalDescription) {
    ShareContent content;
    if (!BuildShareContent(externalDescription, StoreLink(), content)) {
        Log::Warning("Nothing shared: the current language has no share texts");
        return;
    }
    ShareService::DefaultInstance()->Share(content.subject, content.text);
}

bool ShareMgr::BuildShareContent(const std::string& externalDescription, const std::string& storeLink,
                                 ShareContent& content) {
    using Type = LocalizationData::ContentType;
    Model_LocalizationText* texts = Model_LocalizationText::Instance();
    std::string titleFormat;
    std::string contentFormat;
    std::shared_ptr<Font> font;
    // Both lookups come before content is touched, so a false return leaves the caller's struct as
    // it was. The font is fetched only because the lookup takes one.
    if (!texts->TryGetLocalizationTextFormat(Type::TEXT_SHARE_TITLE, titleFormat, font) ||
        !texts->TryGetLocalizationTextFormat(Type::TEXT_SHARE_CONTENT, contentFormat, font)) {
        return false;
    }
    content.subject = Model_LocalizationText::FormatContent(titleFormat, {PRODUCT_NAME});
    // The order of this list is tied to the numbered places in the translations, so reordering it
    // would swap values in every language.
    content.text =
        Model_LocalizationText::FormatContent(contentFormat, {PRODUCT_NAME, externalDescription, storeLink});
    return true;
}

std::string ShareMgr::StoreLink() {
    const DeploymentSettings settings = DeploymentSettings::Load();
    return StorePageLink::DetailsLink(settings.StorePageUrl(), settings.ApplicationId());
}
