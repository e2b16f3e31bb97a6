// Compiled only so that its target builds the precompiled header the other targets share.
