// The drag listener of a paged scroll view: the start and the end of a drag on the view become the
// two messages its panel pages by. A panel's own relay names its messages and nothing else.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class ScrollRect;

class PageDragRelay : public Component {
protected:
    // The message names must outlive the component (they are the bus's static names).
    PageDragRelay(const std::string& dragStartMessage, const std::string& dragEndMessage);
    void Awake() override;
    void OnDestroy() override;

private:
    const std::string& dragStart;
    const std::string& dragEnd;
    Ref<ScrollRect> scrollRect;
    std::uint64_t beginListener = 0;
    std::uint64_t endListener = 0;
};
