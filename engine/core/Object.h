// Common base of scene objects and components: a name, an identity and a liveness token that
// weak handles (Ref<T>) read, so that "destroyed" is visible everywhere the moment it happens.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class Object {
public:
    // Shared between an object and every Ref to it; outlives the object. Its address is the
    // object's identity for refs and the message bus: unlike the object's own address, it is not
    // handed out again while anyone still holds it.
    struct LifeToken {
        bool alive = true;
    };

    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& GetName() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    // Unique for the run; never reused, so it can key maps safely.
    std::uint64_t GetInstanceID() const { return instanceId; }
    bool IsAlive() const { return token->alive; }
    const std::shared_ptr<LifeToken>& GetLifeToken() const { return token; }

    // Marks the object (a GameObject with its whole subtree, or one component) as destroyed at
    // once: refs read empty and its disable hooks run; the memory is freed at the end of the frame.
    static void Destroy(Object* object);

protected:
    explicit Object(std::string objectName);
    // Flips the token; the owner frees the memory later.
    void MarkDead() { token->alive = false; }
    virtual void DestroyNow() = 0;

private:
    std::string name;
    std::uint64_t instanceId;
    std::shared_ptr<LifeToken> token;
};
