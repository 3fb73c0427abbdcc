#pragma once

// Translates SDL events into Input's Feed calls. The window registers HandleSdlEvent as an
// event listener; it takes a `const SDL_Event*` passed as void* so that this header needs no
// SDL. Finger coordinates (normalised by SDL) become drawable pixels and mouse coordinates
// (window points) are scaled to drawable pixels, both with y flipped to origin bottom-left.
// The sizes come from the event's window (SDL_GetWindowFromID, SDL_GL_GetDrawableSize) when
// there is one, else from SetScreenSize (tests, headless). SDL finger ids become small
// finger numbers, the lowest free one at touch down. Main thread only.

namespace engine
{

class SdlInput
{
public:
    static void HandleSdlEvent(const void* _sdlEvent);

    // Used when the event's window cannot be found. Window size in points, drawable in pixels.
    static void SetScreenSize(int _windowWidth, int _windowHeight, int _drawableWidth, int _drawableHeight);

    // Cursor lock through SDL (hide the cursor, confine it to the window) and whether a touch
    // device exists. Call once SDL's video is up.
    static void InstallPlatformHooks();

    // Forgets the finger mapping and the sizes (tests).
    static void Reset();
};

} // namespace engine
