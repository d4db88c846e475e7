// The tree is built by a SAX handler of our own: the library's own builder with a callback
// rescans the open object at every close, which made large flat files take minutes.
#include "engine/assets/JsonDocument.h"

#include <utility>
#include <vector>

namespace {

using Json = nlohmann::json;

class TreeBuilder {
public:
    explicit TreeBuilder(const JsonDocument::Limits& limits) : limits_(limits) {}

    bool null() { return Add(Json(nullptr)) != nullptr; }
    bool boolean(bool value) { return Add(Json(value)) != nullptr; }
    bool number_integer(Json::number_integer_t value) { return Add(Json(value)) != nullptr; }
    bool number_unsigned(Json::number_unsigned_t value) { return Add(Json(value)) != nullptr; }
    bool number_float(Json::number_float_t value, const Json::string_t&) {
        return Add(Json(value)) != nullptr;
    }
    bool string(Json::string_t& value) {
        return CountText(value.size()) && Add(Json(std::move(value))) != nullptr;
    }
    bool binary(Json::binary_t& value) { return Add(Json(std::move(value))) != nullptr; }

    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(Json::string_t& name) {
        key_ = std::move(name);
        return CountText(key_.size());
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }

    // Only the place: the library's message quotes the text, which may hold a secret.
    bool parse_error(std::size_t position, const std::string&, const Json::exception&) {
        if (problem_.empty()) {
            problem_ = "not valid JSON (at byte " + std::to_string(position) + ")";
        }
        return false;
    }

    Json& Root() { return root_; }
    const std::string& Problem() const { return problem_; }

private:
    struct OpenContainer {
        Json* container;
        std::size_t entries;
    };

    // Places `value` in the container being filled (or as the root); null once a limit is passed.
    // The place stays valid while the value is open: nothing is added to its parent meanwhile.
    Json* Add(Json value) {
        if (++values_ > limits_.maxValues) {
            return Refuse("more than " + std::to_string(limits_.maxValues) + " values");
        }
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        OpenContainer& parent = open_.back();
        if (++parent.entries > limits_.maxEntries) {
            return Refuse("an array or object of more than " + std::to_string(limits_.maxEntries) +
                          " entries");
        }
        if (parent.container->is_array()) {
            parent.container->push_back(std::move(value));
            return &parent.container->back();
        }
        // A repeated key keeps its last value, as the library's own reader does.
        Json& slot = (*parent.container)[key_];
        slot = std::move(value);
        return &slot;
    }

    bool CountText(std::size_t bytes) {
        textBytes_ += bytes;
        if (textBytes_ > limits_.maxStringBytes) {
            Refuse("more than " + std::to_string(limits_.maxStringBytes) + " bytes of text");
            return false;
        }
        return true;
    }

    bool Open(Json empty) {
        if (open_.size() >= static_cast<std::size_t>(limits_.maxDepth)) {
            Refuse("nested deeper than " + std::to_string(limits_.maxDepth));
            return false;
        }
        Json* placed = Add(std::move(empty));
        if (placed == nullptr) {
            return false;
        }
        open_.push_back({placed, 0});
        return true;
    }

    bool Close() {
        open_.pop_back();
        return true;
    }

    Json* Refuse(std::string why) {
        if (problem_.empty()) {
            problem_ = std::move(why);
        }
        return nullptr;
    }

    const JsonDocument::Limits& limits_;
    Json root_;
    std::vector<OpenContainer> open_;
    Json::string_t key_;
    std::size_t values_ = 0;
    std::size_t textBytes_ = 0;
    std::string problem_;
};

}  // namespace

std::optional<nlohmann::json> JsonDocument::Parse(std::string_view text, const Limits& limits,
                                                  std::string& problem) {
    TreeBuilder builder(limits);
    const bool parsed = Json::sax_parse(text.begin(), text.end(), &builder);
    if (!parsed || !builder.Problem().empty()) {
        problem = builder.Problem().empty() ? "not valid JSON" : builder.Problem();
        return std::nullopt;
    }
    return std::move(builder.Root());
}
