#pragma once
// The gallery: every control and drawing primitive on one scrollable screen (`wendmoor --gallery`).
// Its interactive rows answer, so scripts can check them through a dump: PressMe counts presses
// into PressCount, Slider writes SliderValue, Name echoes into Echo, Check into CheckState.
#include <memory>

class Node;

class GallerySceneBuilder {
public:
    static constexpr const char* SCENE_PATH = "platform/scenes/gallery";
    static std::unique_ptr<Node> build();
};
