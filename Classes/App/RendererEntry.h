#pragma once
class AppDelegate;

// What a phone host calls as its drawing surface comes and goes, and as the application
// leaves and regains the foreground. The first surface of the process launches the
// game; a surface re-created after a background period (the drawing context was lost)
// only tells the game it is back: the scene and all game state stay as they were.
class RendererEntry {
public:
    static constexpr const char* kComeToForegroundNotification = "event_come_to_foreground";

    // Each time the host's drawing surface is created, with its size in pixels.
    static void init(int width, int height);
    // Before the launch these do nothing.
    static void enterBackground();
    static void enterForeground();

    // The application launched by the first surface, or nullptr before it.
    static AppDelegate* application();
    // Forgets the launch, so the next surface is a first one again (tests).
    static void reset();
};
