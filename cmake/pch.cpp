// The holder of the precompiled header every target reuses (cmake/Tessel.cmake).
