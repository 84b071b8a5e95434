// The edit control of the scratch project.
inline int EditAnswer() { return 1; }
