// Core code of the scratch project.
int CoreAnswer();
