// Loads each module named on the command line in a process of its own that
// links nothing but the C library (and, in a sanitized tree, the sanitizer
// runtime the module leaves to its host), every symbol bound at once
// (RTLD_NOW): a module that calls a library it does not name, or reaches into
// the program that usually loads it, fails here as it would in a bare host.
//   bare_module_load MODULE...
// Prints one line per module; the status is 0 when every module loaded.
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "Usage: bare_module_load MODULE...\n");
        return 2;
    }
    int failures = 0;
    for (int i = 1; i < argc; ++i)
    {
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child == 0)
        {
            // Only loaded: no entry is called and no destructor runs.
            if (::dlopen(argv[i], RTLD_NOW | RTLD_LOCAL))
                ::_exit(0);
            std::printf("FAILED %s\n", ::dlerror());
            std::fflush(stdout);
            ::_exit(1);
        }
        int status = 0;
        const bool loaded = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                            WEXITSTATUS(status) == 0;
        if (loaded)
            std::printf("loaded %s\n", argv[i]);
        else
        {
            if (child < 0 || !WIFEXITED(status))
                std::printf("FAILED %s: the process loading it did not end normally\n", argv[i]);
            ++failures;
        }
    }
    std::printf("%d of %d modules loaded\n", argc - 1 - failures, argc - 1);
    return failures == 0 ? 0 : 1;
}
