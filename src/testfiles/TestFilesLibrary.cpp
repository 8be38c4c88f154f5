// The library needs one source of its own until its first class arrives; it holds nothing.
