#pragma once
// A scene that shows every drawing primitive and compositor feature on one 1080 x 1920 screen:
// the reference picture for the render layer's golden tests, reachable in the app under
// SCENE_PATH.
#include <memory>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/render/layer_source.h"
#include "platform/scene/node.h"

class Image;
class Layer;
class PixelKernel;

class DrawingTestScene : public Node, public LayerSource {
public:
    static constexpr const char* SCENE_PATH = "platform/scenes/drawing_test";
    // Registers the scene with the SceneRegistry under SCENE_PATH.
    static void register_scene();

    DrawingTestScene();
    ~DrawingTestScene() override;
    const char* kind() const override { return "DrawingTestScene"; }

    bool collect_layers(std::vector<Layer*>& out) override;
    const std::vector<std::unique_ptr<Layer>>& layers() const { return _layers; }

private:
    Layer& add_layer(const Rect2& rect, bool opaque);
    void build();

    std::vector<std::unique_ptr<Layer>> _layers;
    std::shared_ptr<Image> _picture;
    std::shared_ptr<PixelKernel> _kernel;
};
