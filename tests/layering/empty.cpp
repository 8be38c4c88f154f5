// A translation unit for the layering project's stand-in libraries; it is never compiled.
