#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : name(std::move(name)) {}
    ~Scene();
    std::string name;
    // Root objects in hierarchy order.
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
};

struct AsyncOperation {
    float progress = 0.0f;  // 0 to 0.9 while the scene is built, then 1 when done
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    using Builder = std::function<void()>;
    // A builder creates the scene's objects (into the new active scene). buildSteps sets how many
    // frames an asynchronous load spends before the scene switches.
    static void Register(const std::string& name, Builder builder, int buildSteps = 6);
    static bool Exists(const std::string& name);
    static std::vector<std::string> Names();
    // Takes effect at the end of the frame.
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene& GetActiveScene();
};

}  // namespace engine
