#include "app/App.h"

int main(int argc, char** argv) {
    busway::app::Options o;
    int rc = busway::app::ParseOptions(argc, argv, o);
    if (rc >= 0) return rc;
    return busway::app::Run(o);
}
