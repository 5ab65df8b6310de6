// Several test programs of one folder built as one program (see
// mox_add_test in cmake/MoxTesting.cmake): each test's main is registered
// under the test's name, and the first argument picks the one to run. The
// test then runs as its own program would, under its own name and with its
// own isolated home; every other argument is QtTest's.
#pragma once

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

class MoxBatchedTest
{
public:
    using Main = int (*)(int, char **);

    MoxBatchedTest(const char *name, Main main) { entries()[name] = main; }

    static int run(int argc, char *argv[])
    {
        const auto found = argc > 1 ? entries().find(argv[1]) : entries().end();
        if (found == entries().end()) {
            std::fprintf(stderr, "Usage: %s TEST [QtTest options]\nTests:", argv[0]);
            for (const auto &entry : entries())
                std::fprintf(stderr, " %s", entry.first.c_str());
            std::fprintf(stderr, "\n");
            return 2;
        }
        // The program's name as the test's own program would have it: Qt
        // takes the application name from it.
        std::string self = argv[0];
        const std::string::size_type slash = self.rfind('/');
        self = (slash == std::string::npos ? std::string() : self.substr(0, slash + 1)) + argv[1];
        std::vector<char *> arguments{self.data()};
        for (int i = 2; i < argc; ++i)
            arguments.push_back(argv[i]);
        arguments.push_back(nullptr);
        return found->second(int(arguments.size()) - 1, arguments.data());
    }

private:
    static std::map<std::string, Main> &entries()
    {
        static std::map<std::string, Main> map;
        return map;
    }
};

#define MOX_BATCHED_TEST_ENTRY_(name)                                                              \
    static int moxBatchedMain_##name(int argc, char *argv[]);                                      \
    static const MoxBatchedTest moxBatchedTest_##name(#name, &moxBatchedMain_##name);              \
    static int moxBatchedMain_##name(int argc, char *argv[])
#define MOX_BATCHED_TEST_ENTRY(name) MOX_BATCHED_TEST_ENTRY_(name)
