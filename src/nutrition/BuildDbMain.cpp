// kalorix-builddb: builds nutrition.mdb from the USDA abbreviated file.
//   kalorix-builddb <ABBREV.txt> <out.mdb> <password>

#include "nutrition/NutrientDatabaseBuilder.h"

#include <QString>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: kalorix-builddb <ABBREV.txt> <out.mdb> <password>\n");
        return 2;
    }
    try {
        const int count = nutrition::buildNutritionDatabase(QString::fromLocal8Bit(argv[1]),
                                                            QString::fromLocal8Bit(argv[2]),
                                                            QString::fromLocal8Bit(argv[3]));
        std::printf("%d records written to %s\n", count, argv[2]);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kalorix-builddb: %s\n", error.what());
        return 1;
    }
}
