#pragma once
// The platform's boot splash as the app's first frame: its ground and, when one is shown, its
// picture fitted to the screen's shorter side. Once it has been shown it makes way for the
// app's main screen.
#include <string>

#include "app/scripts/app_project.h"
#include "platform/ui/control.h"

class AppBootSplash : public Control {
public:
    AppBootSplash(AppBootSplashLook look, std::string main_scene);
    const char* kind() const override { return "AppBootSplash"; }

    const AppBootSplashLook& look() const { return _look; }
    const std::string& main_scene() const { return _main_scene; }

protected:
    void _ready() override;
    void _process(double delta) override;

private:
    AppBootSplashLook _look;
    std::string _main_scene;
    bool _handed_over = false;
};
