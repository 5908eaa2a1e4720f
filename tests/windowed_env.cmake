# The environment of a windowed run under a virtual X server: the X11 video
# driver, no sound device, and GL 3.3 asked of Mesa (which would report 4.5,
# letting 4.x use slip through). In a sanitizer build the GL driver and D-Bus
# leave allocations behind at exit that cannot be told from ours (the driver
# is unloaded, its frames unnamed), so windowed runs skip the leak check; our
# own leaks are checked by the headless suites.
set(ENV{SDL_VIDEODRIVER} x11)
set(ENV{SDL_AUDIODRIVER} dummy)
set(ENV{MESA_GL_VERSION_OVERRIDE} 3.3)
set(ENV{MESA_GLSL_VERSION_OVERRIDE} 330)
set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:detect_leaks=0")
