// Each answer is decided when asked and delivered on a later main-thread turn.
#include "platform/analytics/FakeAttributionService.h"

#include "engine/core/MainThreadQueue.h"

namespace {

// Answers each question from the script through the main-thread queue. The getters raise their
// counter, choose the value at once and hand it to AnswerLater, so a script changed afterwards
// does not alter an answer already posted. A posted answer is dropped if the fake is gone or no
// callback was given.
template <class T, class F>
void AnswerLater(const std::shared_ptr<int>& alive, F answer, T value) {
    std::weak_ptr<int> token = alive;
    MainThreadQueue::Post([token, answer = std::move(answer), value = std::move(value)] {
        if (!token.expired() && answer) {
            answer(value);
        }
    });
}

// Whether the ask numbered `ask` (from 1) comes after `after` refusals; negative `after`: never.
bool Yes(int ask, int after) {
    return after >= 0 && ask > after;
}

}  // namespace

void FakeAttributionService::IsEnabled(std::function<void(bool)> answer) {
    ++enabledAsks;
    // The counter is raised first, so asks count from 1: with enabledAfterAsks at 2, the first two
    // asks get false and the third true.
    AnswerLater(alive, std::move(answer), Yes(enabledAsks, script.enabledAfterAsks));
}

void FakeAttributionService::GetAdid(std::function<void(const std::string&)> answer) {
    ++adidAsks;
    AnswerLater(alive, std::move(answer), Yes(adidAsks, script.adidAfterAsks) ? script.adid : std::string());
}

void FakeAttributionService::GetAttribution(
    std::function<void(const std::optional<AttributionRecord>&)> answer) {
    ++attributionAsks;
    // The record does not depend on the ask count; an unset one is delivered as an empty optional.
    AnswerLater(alive, std::move(answer), script.record);
}

void FakeAttributionService::GetAdvertisingId(std::function<void(const std::string&)> answer) {
    ++advertisingIdAsks;
    AnswerLater(alive, std::move(answer), script.advertisingId);
}

std::vector<std::string> FakeAttributionService::Tokens() const {
    std::vector<std::string> tokens;
    for (const Event& event : events) {
        tokens.push_back(event.token);
    }
    return tokens;
}
