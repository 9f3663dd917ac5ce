#include "app/App.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Building a scene makes and drops buffers of megabytes (a tune's mixing buses, navigation
    // tiles, merged meshes). glibc's sliding threshold moves such sizes into the heap once one
    // is freed, where the pages stay with the process; mapped on their own, they go back at once.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    busway::app::Options o;
    int rc = busway::app::ParseOptions(argc, argv, o);
    if (rc >= 0) return rc;
    return busway::app::Run(o);
}
