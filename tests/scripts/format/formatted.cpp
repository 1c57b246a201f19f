// Hands its argument back unchanged and touches no other state.
int formatted(int a) {
    return a;
}
