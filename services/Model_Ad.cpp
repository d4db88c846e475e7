// The configured units and the rotation of a group.
#include "services/Model_Ad.h"

#include "services/Base_AdCtrl.h"
#include "services/MediatedRewardedCtrl.h"

namespace {

// Holds the table of configured units, the search for a unit that can show, and the text forms
// used in traces. Each table row carries a pointer to an instance of this template, so a
// controller is made only when the row's factory is called. A group's Index is shared by
// TryGetReadyAd, which moves it to the unit found, and ChangeIndex, which steps past it.
template <class T>
std::shared_ptr<Base_AdCtrl> MakeAdCtrl() {
    return std::make_shared<T>();
}

// Events of a unit without an id carry no base info; they trace as NONE.
Model_Ad::AdType TypeOf(const std::optional<Model_Ad::AdBaseInfo>& info) {
    return info ? info->Type : Model_Ad::AdType::NONE;
}

}  // namespace

const std::vector<Model_Ad::AdConfig> Model_Ad::AD_CONFIGS = {
    {AdPlatform::MEDIATION, AdType::REWARDED, "RV_android_1", &MakeAdCtrl<MediatedRewardedCtrl>},
    {AdPlatform::MEDIATION, AdType::REWARDED, "RV_android_2", &MakeAdCtrl<MediatedRewardedCtrl>},
};

std::string Model_Ad::AdEventInfo::TraceText() const {
    return std::string(TypeName(TypeOf(AdBaseInfo))) + " " + EventName(AdEvent) + " " +
           (AdResult == Model_Ad::AdResult::SUCCESS ? "SUCCESS" : "FAIL") + " \"" + Placement + "\" " +
           Network;
}

std::string Model_Ad::AdPaidInfo::TraceText() const {
    // std::to_string prints six decimals, so a revenue of 0.0123456 reads 0.012346 and one below
    // half a millionth reads 0.000000.
    return std::string(TypeName(TypeOf(AdBaseInfo))) + " " + std::to_string(AdValue.Value) + " " +
           AdValue.CurrencyCode + " \"" + Placement + "\" " + Network;
}

// With two units and Index 1, unit 1 is asked first, then (1 + 1) % 2 = 0. When none is ready, or
// the group is empty, adCtrl and Index stay as they were; an empty group never reaches the modulo.
bool Model_Ad::AdCtrlGroup::TryGetReadyAd(std::shared_ptr<Base_AdCtrl>& adCtrl) {
    const int count = static_cast<int>(AdCtrls.size());
    for (int i = 0; i < count; ++i) {
        const int at = (i + Index) % count;
        if (AdCtrls[at] != nullptr && AdCtrls[at]->CanShow()) {
            adCtrl = AdCtrls[at];
            Index = at;
            return true;
        }
    }
    return false;
}

// The >= test also brings Index back to 0 in an empty group.
void Model_Ad::AdCtrlGroup::ChangeIndex() {
    ++Index;
    if (Index >= static_cast<int>(AdCtrls.size())) {
        Index = 0;
    }
}

const char* Model_Ad::TypeName(AdType type) {
    switch (type) {
        case Model_Ad::AdType::NONE:
            return "NONE";
        case Model_Ad::AdType::REWARDED:
            return "REWARDED";
    }
    // Reached only by a value cast from outside the enumeration; without a default label,
    // compilers can warn about an enumerator that has no case.
    return "?";
}

const char* Model_Ad::EventName(AdEvent event) {
    switch (event) {
        case Model_Ad::AdEvent::INIT:
            return "INIT";
        case Model_Ad::AdEvent::LOAD:
            return "LOAD";
        case Model_Ad::AdEvent::SHOW:
            return "SHOW";
        case Model_Ad::AdEvent::CLICK:
            return "CLICK";
        case Model_Ad::AdEvent::OPEN:
            return "OPEN";
        case Model_Ad::AdEvent::CLOSED:
            return "CLOSED";
        case Model_Ad::AdEvent::EARN:
            return "EARN";
        case Model_Ad::AdEvent::REGIST:
            return "REGIST";
        case Model_Ad::AdEvent::PAID:
            return "PAID";
    }
    return "?";
}
