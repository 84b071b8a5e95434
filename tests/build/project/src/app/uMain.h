// The application of the scratch project.
inline int MainAnswer() { return 2; }
