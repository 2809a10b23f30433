#pragma once

#include <QWidget>

#include <utility>

// A window of which the program has at most one: made on first use, shown
// and brought to the front on every later one, and forgotten when it ends.
// `Window` derives from QWidget and from SingleWindow<Window>, QWidget first:
// the window is forgotten before its controls go, so nothing that runs while
// they are taken down finds a window half gone.
template <class Window> class SingleWindow
{
public:
    // The window if it exists, else null.
    static Window *existing() { return static_cast<Window *>(s_window); }

protected:
    SingleWindow() = default;
    ~SingleWindow()
    {
        if (s_window == this)
            s_window = nullptr;
    }
    SingleWindow(const SingleWindow &) = delete;
    SingleWindow &operator=(const SingleWindow &) = delete;

    // The window, made by `make` when there is none (which may give null
    // when it cannot be made).
    template <class Make> static Window *shared(Make &&make)
    {
        if (!s_window)
            s_window = make();
        return existing();
    }

    // The same, shown and brought to the front.
    template <class Make> static Window *shown(Make &&make)
    {
        Window *window = shared(std::forward<Make>(make));
        if (window) {
            window->show();
            window->raise();
            window->activateWindow();
        }
        return window;
    }

private:
    static inline SingleWindow *s_window = nullptr;
};
