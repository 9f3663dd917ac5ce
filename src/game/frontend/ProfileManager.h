#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Image;
class InputField;
class Text;
struct Sprite;
}  // namespace engine

namespace busway {

// Driver name, company name and avatar: the first-start panel, the top bar and the avatar panel.
class ProfileManager : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Sprite>> avatars;
    std::vector<engine::Ref<engine::GameObject>> AvatarPanelAvatars;
    engine::Ref<engine::Image> ProfilePanelAvatarImg;
    engine::Ref<engine::Text> DriverName;
    engine::Ref<engine::Text> CompanyName;
    // The boxes the names are typed into; their text is what Save keeps (else the Texts').
    engine::Ref<engine::InputField> DriverNameField;
    engine::Ref<engine::InputField> CompanyNameField;
    engine::Ref<engine::GameObject> AvatarPanel;
    engine::Ref<engine::GameObject> CreateProfilePanel;
    engine::Ref<engine::Text> TopBarName;
    engine::Ref<engine::Image> TopBarAvatar;
    engine::Ref<engine::Component> cameraRotate;  // the garage camera, reset after a save

    void Start() override;

    void Save();
    void OpenAvatarPanel();
    void CloseAvatarPanel();
    void ChooseAvatar(int id);
    void UpdateTopBar();
    void UpdateAvatarPanel();
};

}  // namespace busway
