// The message bus: listener identity, payload kinds fixed by the first registration, dispatch
// over the list as it was when the send began, nested sends, failures reaching the sender.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "framework/Model_Message.h"
#include "framework/MsgMgr.h"

namespace {

enum class ModeA { X = 0, Y = 1 };
enum class ModeB { X = 0, Y = 1 };

std::vector<std::string>* staticJournal = nullptr;
void StaticListener() { staticJournal->push_back("static"); }

class Listener : public Component {
public:
    Listener(std::vector<std::string>* journal, std::string tag) : journal(journal), tag(std::move(tag)) {}
    std::vector<std::string>* journal;
    std::string tag;
    Listener* victim = nullptr;
    Listener* newcomer = nullptr;

    void OnPlain() { journal->push_back(tag); }
    void OnInt(int value) { journal->push_back(tag + "=" + std::to_string(value)); }
    void OnModeA(ModeA mode) { journal->push_back(tag + " mode " + std::to_string(static_cast<int>(mode))); }
    void RemovesVictim() {
        journal->push_back(tag);
        MsgMgr::Instance()->Remove("k", victim, &Listener::OnPlain);
    }
    void RegistersNewcomer() {
        journal->push_back(tag);
        MsgMgr::Instance()->Register("k", newcomer, &Listener::OnPlain);
    }
    void SendsNested() {
        journal->push_back(tag + " before");
        MsgMgr::Instance()->Send("inner");
        journal->push_back(tag + " after");
    }
    void Throws() { throw std::runtime_error("listener failed"); }
};

class MsgMgrTest : public ::testing::Test {
protected:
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
    bus->Send("k", 5);
    EXPECT_TRUE(journal.empty());
    bus->Send("k");
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));

    bus->Register("m", a, &Listener::OnModeA);
    bus->Send("m", ModeB::Y);  // another enumeration reaches nobody
    bus->Send("m", 1);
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
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));

    journal.clear();
    bus->Register("n", a, &Listener::RegistersNewcomer);
    bus->Send("n");
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));  // c joined "k", not this send of "n"
}

TEST_F(MsgMgrTest, SendBeforeRegisterAndReRegisterAfterEmptying) {
    Listener* a = Make("a");
    MsgMgr* bus = MsgMgr::Instance();
    bus->Send("k", 3);  // nothing registered: nothing happens, no kind fixed
    bus->Register("k", a, &Listener::OnInt);
    bus->Remove("k", a, &Listener::OnInt);
    bus->Send("k", 1);
    EXPECT_TRUE(journal.empty());
    bus->Register("k", a, &Listener::OnPlain);  // the name keeps its int kind
    bus->Register("k", a, &Listener::OnInt);
    bus->Send("k", 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a=2"}));
}

TEST_F(MsgMgrTest, IdentityIsOwnerAndFunction) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    MsgMgr* bus = MsgMgr::Instance();
    bus->Register("k", a, &Listener::OnPlain);
    bus->Register("k", b, &Listener::OnPlain);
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
    EXPECT_EQ(journal, (std::vector<std::string>{"a before", "a after", "b"}));
}

TEST_F(MsgMgrTest, FailingListenerEndsTheSendAndReachesTheSender) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    MsgMgr* bus = MsgMgr::Instance();
    bus->Register("k", a, &Listener::Throws);
    bus->Register("k", b, &Listener::OnPlain);
    EXPECT_THROW(bus->Send("k"), std::runtime_error);
    EXPECT_TRUE(journal.empty());
}

TEST(ModelMessage, CatalogueValuesAreTheirNamesWithOneException) {
    EXPECT_EQ(Model_Message::UI::ON_IMG_THEME_PAGE_TAB_CLICKED, "ON_BTN_THEME_PAGE_TAB_CLICKED");
    EXPECT_EQ(Model_Message::Game::ON_CONTAINER_CLICK, "ON_CONTAINER_CLICK");
    EXPECT_EQ(Model_Message::Data::ON_COIN_NUM_CHANGED, "ON_COIN_NUM_CHANGED");
    EXPECT_EQ(Model_Message::Web::ON_RC_FETCHED, "ON_RC_FETCHED");
    EXPECT_EQ(Model_Message::UI::ON_BTN_SETTING_THEME_CLCIKED, "ON_BTN_SETTING_THEME_CLCIKED");
}

}  // namespace
