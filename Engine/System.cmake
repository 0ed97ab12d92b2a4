# System services, alerts and the native dialog window on GTK, GLib and SDL2.
