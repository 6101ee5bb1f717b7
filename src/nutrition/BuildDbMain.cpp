// kalorix-builddb: builds nutrition.mdb from the USDA abbreviated file, with the
// weight table (WEIGHT.txt) and the reviewed food list (foods.txt) that lie beside
// it, when they are there.
//   kalorix-builddb <ABBREV.txt> <out.mdb> [--plain]
// The database password is the first line of standard input (never an argument,
// which every user of the machine could read in the process list).
// --plain builds from the abbreviated file alone, in its own order and measures.

#include "nutrition/NutrientDatabaseBuilder.h"

#include <QElapsedTimer>
#include <QString>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    const bool plain = argc == 4 && std::strcmp(argv[3], "--plain") == 0;
    if (argc != 3 && !plain) {
        std::fprintf(stderr, "usage: kalorix-builddb <ABBREV.txt> <out.mdb> [--plain] "
                             "(the password on standard input)\n");
        return 2;
    }
    std::string password;
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    try {
        QElapsedTimer timer;
        timer.start();
        const QString abbrev = QString::fromLocal8Bit(argv[1]);
        nutrition::NutrientSources sources;
        sources.abbrev = abbrev;
        if (!plain)
            sources = nutrition::sourcesBeside(abbrev);
        const int count = nutrition::buildNutritionDatabase(
            sources, QString::fromLocal8Bit(argv[2]), QString::fromStdString(password));
        std::printf("%d records written to %s in %lld ms%s%s\n", count, argv[2],
                    qlonglong(timer.elapsed()),
                    sources.weights.isEmpty() ? "" : ", measures from WEIGHT.txt",
                    sources.foodList.isEmpty() ? "" : ", food list foods.txt");
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kalorix-builddb: %s\n", error.what());
        return 1;
    }
}
