#pragma once
// Typed signals. Receivers derive from sigc::trackable and connect member functions
// (sigc::mem_fun) or lambdas through sigc::track_object(lambda, *this), so a destroyed receiver is
// disconnected; never connect a bare lambda that captures `this`.
#include <sigc++/sigc++.h>

template <class... Args>
using Signal = sigc::signal<void(Args...)>;

using Connection = sigc::connection;
using Trackable = sigc::trackable;
