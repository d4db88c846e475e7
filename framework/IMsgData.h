// The common type of every entry of the message bus.
#pragma once

class IMsgData {
public:
    virtual ~IMsgData() = default;
};
