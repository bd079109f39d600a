// Linked with the whole of platform_core; it only has to link.
int main() {
    return 0;
}
