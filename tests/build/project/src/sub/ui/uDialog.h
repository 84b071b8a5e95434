// A window of a subsystem of the scratch project.
inline int DialogAnswer() { return 3; }
