/* A program of someone else's, built against the installed Zephlin_DLL: it
   reads the catalogue and the version through the public header alone. */
#include <Zephlin_DLL.h>

#include <stdio.h>

int main(void) {
    const ZephlinBodyInfo* parts = NULL;
    const int32_t count = GetBodyInfo(&parts);
    uint32_t version = 0;
    int32_t edition = 0;
    GetDLLInfo(&version, &edition);
    if (count <= 0 || parts == NULL || (version >> 24) != ZEPHLIN_VERSION_MAJOR) {
        fprintf(stderr, "consumer: %d parts, version word %08X\n", count, version);
        return 1;
    }
    printf("consumer: %d parts, Zephlin_DLL %s\n", count, ZEPHLIN_VERSION_STR);
    return 0;
}
