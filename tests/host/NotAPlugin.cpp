// A shared library without the plug-in exports: the host reports and skips it.
extern "C" __attribute__((visibility("default"))) int notAPluginAtAll() { return 42; }
