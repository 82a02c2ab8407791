// The precompiled headers are built with this empty file; libraries and tests reuse them.
