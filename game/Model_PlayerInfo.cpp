// Loading and saving the player records through the store each one belongs to.
#include "game/Model_PlayerInfo.h"

#include "engine/core/TypeName.h"
#include "game/PlainPrefsMgr.h"
#include "game/ProtectedPrefsMgr.h"

template <class T>
Model_PlayerInfo::InfoCtrl::InfoCtrl(std::type_identity<T>, std::string name, bool isProtected)
    : type(typeid(T)), name(std::move(name)), isProtected(isProtected) {
    if (isProtected) {
        data = std::make_shared<T>(ProtectedPrefsMgr::LoadData<T>(this->name));
        save = [](const InfoCtrl& info) {
            ProtectedPrefsMgr::SaveData(*static_cast<const T*>(info.data.get()), info.name);
        };
    } else {
        data = std::make_shared<T>(PlainPrefsMgr::LoadData<T>(this->name));
        save = [](const InfoCtrl& info) {
            PlainPrefsMgr::SaveData(*static_cast<const T*>(info.data.get()), info.name);
        };
    }
}

template <class T>
void Model_PlayerInfo::Register(bool isProtected) {
    // The record name is the class name; it is the first part of every key of the record.
    infoDict.insert_or_assign(std::type_index(typeid(T)),
                              InfoCtrl(std::type_identity<T>{}, TypeName<T>(), isProtected));
}

void Model_PlayerInfo::Init() {
    infoDict.clear();
    Register<Level>(false);
    Register<Theme>(false);
    Register<Setting>(false);
    Register<Store>(false);
    Register<ProgressData>(false);
    Register<Rate>(false);
    Register<ColorMark>(false);
    Register<DeadEndWarning>(false);
    Register<RemoteConfigCache>(false);
    Register<Sensitive>(true);
}
