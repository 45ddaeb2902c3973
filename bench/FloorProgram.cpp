// The start-up floor: a program that links every library the launcher links
// and exits at once. Loading those libraries is the least any start of the
// launcher costs; the launcher benchmark runs it beside the launcher.
int main() { return 0; }
