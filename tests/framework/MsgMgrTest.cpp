// The message bus: listener identity, payload kinds fixed by the first registration, dispatch
// over the list as it was when the send began, listeners of destroyed owners skipped, nested
// sends, failures reaching the sender.
#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"

namespace {

// The two enumerations have the same enumerators and numbers, so a test that tells them apart must
// do it by type.
enum class ModeA { X = 0, Y = 1 };
enum class ModeB { X = 0, Y = 1 };

// A free function has no owner to hold the journal, so it writes through this pointer, which must
// be set before a message reaches it.
std::vector<std::string>* staticJournal = nullptr;
void StaticListener() { staticJournal->push_back("static"); }

// A component whose methods write its tag to a shared journal, so a test can read from the journal
// who was called and in what order. Some methods also change the bus or the scene in the middle of
// a send.
class Listener : public Component {
public:
    Listener(std::vector<std::string>* journal, std::string tag) : journal(journal), tag(std::move(tag)) {}
    std::vector<std::string>* journal;
    std::string tag;
    // The tests fill in these links after creation, and a method that uses one expects it to be
    // set.
    Listener* victim = nullptr;
    Listener* newcomer = nullptr;
    // A Ref rather than a bare pointer, because the listener is called again after its target has
    // been destroyed and freed.
    Ref<Listener> doomed;
    bool doomWholeObject = true;

    void OnPlain() { journal->push_back(tag); }
    void OnInt(int value) { journal->push_back(tag + "=" + std::to_string(value)); }
    void OnModeA(ModeA mode) { journal->push_back(tag + " mode " + std::to_string(static_cast<int>(mode))); }
    // Removes the victim's OnPlain under "k", so this has an effect only if the victim was
    // registered with that name and that function.
    void RemovesVictim() {
        journal->push_back(tag);
        MsgMgr::Instance()->Remove("k", victim, &Listener::OnPlain);
    }
    void RegistersNewcomer() {
        journal->push_back(tag);
        MsgMgr::Instance()->Register("k", newcomer, &Listener::OnPlain);
    }
    // The two journal entries bracket the inner send, so whatever it delivers must appear between
    // them.
    void SendsNested() {
        journal->push_back(tag + " before");
        MsgMgr::Instance()->Send("inner");
        journal->push_back(tag + " after");
    }
    void DestroysDoomed() {
        journal->push_back(tag);
        DestroyDoomed();
    }
    void DestroysDoomedInt(int value) {
        OnInt(value);
        DestroyDoomed();
    }
    void Throws() { throw std::runtime_error("listener failed"); }

private:
    // Does nothing once the target is gone, which lets the same message be sent a second time.
    void DestroyDoomed() {
        if (Listener* target = doomed.Get()) {
            // The cast gives both branches a common type, since a GameObject pointer and a
            // Listener pointer do not convert to each other.
            Object::Destroy(doomWholeObject ? static_cast<Object*>(target->GetGameObject()) : target);
        }
    }
};

// Deliberately not a Component: the bus gets an owner whose life the scene does not track.
struct PlainOwner {
    std::vector<std::string>* journal;
    void OnPlain() { journal->push_back("plain"); }
};

class MsgMgrTest : public ::testing::Test {
protected:
    // Each listener gets a game object of its own, so destroying one whole object leaves the other
    // listeners in place.
    Listener* Make(const std::string& tag) {
        return GameObject::Create(tag)->AddComponent<Listener>(&journal, tag);
    }
    std::vector<std::string> journal;  // outlives the scene
    Scene scene;
};

TEST_F(MsgMgrTest, ListenerRegisteredTwiceRunsTwiceAndOneRemoveTakesOne) {
    Listener* a = Make("a");
    MsgMgr* bus = MsgMgr::Instance();
    bus->Register("k", a, &Listener::OnPlain);
    bus->Register("k", a, &Listener::OnPlain);
    bus->Send("k");
    EXPECT_EQ(journal.size(), 2u);
    // Two equal entries exist at this point, and one must survive the removal.
    bus->Remove("k", a, &Listener::OnPlain);
    journal.clear();
    bus->Send("k");
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

TEST_F(MsgMgrTest, FirstRegistrationFixesThePayloadKind) {
    Listener* a = Make("a");
    MsgMgr* bus = MsgMgr::Instance();
    bus->Register("k", a, &Listener::OnPlain);
    bus->Register("k", a, &Listener::OnInt);  // ignored: the name carries no payload
    // The int finds a name registered without payload, so not even the plain listener runs.
    bus->Send("k", 5);
    EXPECT_TRUE(journal.empty());
    bus->Send("k");
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));

    bus->Register("m", a, &Listener::OnModeA);
    bus->Send("m", ModeB::Y);  // another enumeration reaches nobody
    // ModeB::Y and the plain 1 have the same number as ModeA::Y, yet neither is delivered: the
    // type has to match, not the value.
    bus->Send("m", 1);
    // The one entry is the "a" left over from the sends of "k" above.
    EXPECT_EQ(journal.size(), 1u);
    bus->Send("m", ModeA::Y);
    EXPECT_EQ(journal.back(), "a mode 1");
}

TEST_F(MsgMgrTest, DispatchUsesTheListAsItWasWhenTheSendBegan) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    Listener* c = Make("c");
    a->victim = b;
    a->newcomer = c;
    MsgMgr* bus = MsgMgr::Instance();
    bus->Register("k", a, &Listener::RemovesVictim);
    bus->Register("k", b, &Listener::OnPlain);
    bus->Send("k");
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));  // b removed but still called this time
    journal.clear();
    bus->Send("k");
    // The removal made during the first send takes effect from this one on.
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));

    journal.clear();
    bus->Register("n", a, &Listener::RegistersNewcomer);
    bus->Send("n");
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));  // c joined "k", not this send of "n"
}

// Removal during a send (above) still lets the send under way reach the removed listener; the
// destruction of its owner does not, and the freed owner is never called later either.
TEST_F(MsgMgrTest, ListenerWhoseOwnerIsDestroyedIsSkippedEvenInTheSendUnderWay) {
    struct Case {
        // Each case uses its own message name, so the payload kind and the listeners of an earlier
        // case do not interfere.
        const char* key;
        bool wholeObject;
        bool withPayload;
    };
    const Case cases[] = {
        {"object", true, false},
        {"component", false, false},
        {"object with payload", true, true},
        {"component with payload", false, true},
    };
    MsgMgr* bus = MsgMgr::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Listener* a = Make("a");
        Listener* b = Make("b");
        Listener* d = Make("d");
        a->doomed = b;
        a->doomWholeObject = c.wholeObject;
        // Both sends of a case go through this helper, so they differ only in whether the
        // destroyed listener's memory has been released.
        const auto send = [&] { c.withPayload ? bus->Send(c.key, 1) : bus->Send(c.key); };
        if (c.withPayload) {
            bus->Register(c.key, a, &Listener::DestroysDoomedInt);
            bus->Register(c.key, b, &Listener::OnInt);
            bus->Register(c.key, d, &Listener::OnInt);
        } else {
            bus->Register(c.key, a, &Listener::DestroysDoomed);
            bus->Register(c.key, b, &Listener::OnPlain);
            bus->Register(c.key, d, &Listener::OnPlain);
        }
        // The listener registered after b must still run: a skipped entry does not end the send.
        const std::vector<std::string> expected =
            c.withPayload ? std::vector<std::string>{"a=1", "d=1"} : std::vector<std::string>{"a", "d"};
        journal.clear();
        send();
        EXPECT_EQ(journal, expected);
        // Destroy only marks the object, and the flush releases it. The first send therefore meets
        // a destroyed owner still in memory, the second one that is gone.
        scene.FlushDestroyed();  // b never removed itself; its memory is gone now
        journal.clear();
        send();
        EXPECT_EQ(journal, expected);
    }
}

TEST_F(MsgMgrTest, OwnerThatIsNoSceneObjectIsCalledUntilRemoved) {
    // The owner lives on the stack and the bus cannot tell when it ends, so the removal below must
    // come before the end of the test.
    PlainOwner owner{&journal};
    MsgMgr* bus = MsgMgr::Instance();
    bus->Register("k", &owner, &PlainOwner::OnPlain);
    bus->Send("k");
    EXPECT_EQ(journal, (std::vector<std::string>{"plain"}));
    bus->Remove("k", &owner, &PlainOwner::OnPlain);
    bus->Send("k");
    EXPECT_EQ(journal.size(), 1u);
}

// The memory of a destroyed owner is handed out again; a listener of the dead owner must neither
// reach the new object nor be taken for one of its listeners.
TEST(MsgListener, ListenerOfADeadOwnerIsNotOneOfANewOwnerAtItsAddress) {
    std::vector<std::string> journal;
    // Building both listeners in one aligned buffer forces the address to repeat, which the heap
    // would not guarantee.
    alignas(Listener) std::byte storage[sizeof(Listener)];
    Listener* first = new (storage) Listener(&journal, "first");
    const auto old = MsgListener<>::Member<Listener>(first, &Listener::OnPlain);
    // Ends the first object's life but keeps its storage, while the old listener still refers to
    // it.
    first->~Listener();
    Listener* second = new (storage) Listener(&journal, "second");
    ASSERT_EQ(static_cast<void*>(first), static_cast<void*>(second));  // the address really came back
    const auto fresh = MsgListener<>::Member<Listener>(second, &Listener::OnPlain);

    // Owner address and function are equal here, so the comparison must also tell the two
    // lifetimes apart.
    EXPECT_FALSE(old == fresh);
    EXPECT_TRUE(fresh == MsgListener<>::Member<Listener>(second, &Listener::OnPlain));
    // Calling the old listener must do nothing; if it went by address, "second" would be in the
    // journal twice.
    old();
    fresh();
    EXPECT_EQ(journal, (std::vector<std::string>{"second"}));
    // Objects made with placement new are not destroyed by the buffer, so the destructor is called
    // by hand.
    second->~Listener();
}

#if defined(POURLUME_ASSERTIONS)
TEST(MsgMgrDeathTest, MemberListenerWithoutAnOwnerIsAProgrammerError) {
    // In this style gtest runs the test binary again for the child process instead of only
    // forking, which suits programs that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Scene scene;
            Listener* nobody = nullptr;
            MsgMgr::Instance()->Register("k", nobody, &Listener::OnPlain);
        },
        "a member listener has an owner");
}
#endif

TEST_F(MsgMgrTest, SendBeforeRegisterAndReRegisterAfterEmptying) {
    Listener* a = Make("a");
    MsgMgr* bus = MsgMgr::Instance();
    bus->Send("k", 3);  // nothing registered: nothing happens, no kind fixed
    bus->Register("k", a, &Listener::OnInt);
    bus->Remove("k", a, &Listener::OnInt);
    // The list is empty again, so a matching payload also reaches nobody.
    bus->Send("k", 1);
    EXPECT_TRUE(journal.empty());
    bus->Register("k", a, &Listener::OnPlain);  // the name keeps its int kind
    bus->Register("k", a, &Listener::OnInt);
    bus->Send("k", 2);
    // A single entry shows that the OnPlain registration was refused and the OnInt one accepted.
    EXPECT_EQ(journal, (std::vector<std::string>{"a=2"}));
}

TEST_F(MsgMgrTest, IdentityIsOwnerAndFunction) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    MsgMgr* bus = MsgMgr::Instance();
    bus->Register("k", a, &Listener::OnPlain);
    bus->Register("k", b, &Listener::OnPlain);
    // Set before the static listener can be called, as it writes through this pointer unchecked.
    staticJournal = &journal;
    bus->Register("k", &StaticListener);
    bus->Remove("k", a, &Listener::RemovesVictim);  // same owner, other function: no match
    bus->Remove("k", b, &Listener::OnPlain);
    bus->Send("k");
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "static"}));
    bus->Remove("k", &StaticListener);
    journal.clear();
    bus->Send("k");
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
}

TEST_F(MsgMgrTest, NestedSendsFinishInsideTheOuterListener) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    MsgMgr* bus = MsgMgr::Instance();
    bus->Register("outer", a, &Listener::SendsNested);
    bus->Register("outer", b, &Listener::OnPlain);
    bus->Register("inner", b, &Listener::OnInt);  // another kind: the nested send skips it
    bus->Register("inner2", b, &Listener::OnPlain);
    bus->Send("outer");
    // Since "a after" comes before "b", the nested send returns before the outer one moves on.
    EXPECT_EQ(journal, (std::vector<std::string>{"a before", "a after", "b"}));
}

TEST_F(MsgMgrTest, FailingListenerEndsTheSendAndReachesTheSender) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    MsgMgr* bus = MsgMgr::Instance();
    bus->Register("k", a, &Listener::Throws);
    bus->Register("k", b, &Listener::OnPlain);
    EXPECT_THROW(bus->Send("k"), std::runtime_error);
    // The listener throws before it writes anything, and the one registered after it is not
    // called.
    EXPECT_TRUE(journal.empty());
}

TEST(ModelMessage, CatalogueValuesAreTheirNamesWithOneException) {
    // The exception: the constant says IMG while its text says BTN. Code that spells the message
    // out must use the text.
    EXPECT_EQ(Model_Message::UI::ON_IMG_THEME_PAGE_TAB_CLICKED, "ON_BTN_THEME_PAGE_TAB_CLICKED");
    EXPECT_EQ(Model_Message::Game::ON_CONTAINER_CLICK, "ON_CONTAINER_CLICK");
    EXPECT_EQ(Model_Message::Data::ON_COIN_NUM_CHANGED, "ON_COIN_NUM_CHANGED");
    EXPECT_EQ(Model_Message::Web::ON_RC_FETCHED, "ON_RC_FETCHED");
    // The unusual spelling is the same in the constant and in its text, so changing one alone
    // would break this match.
    EXPECT_EQ(Model_Message::UI::ON_BTN_SETTING_THEME_CLCIKED, "ON_BTN_SETTING_THEME_CLCIKED");
}

}  // namespace
