/*
 * Preloaded into the sdkwire binary by the fault-injection tests, this library makes one
 * replacement of one file fail the way a full or failing disk makes it fail, while every other
 * file-system call goes through unchanged.
 *
 *   SDKWIRE_FAULT_FILE        last component of the file whose replacement fails (project.pbxproj)
 *   SDKWIRE_FAULT_OCCURRENCE  which replacement of that file fails, counting from 1 (default 1)
 *   SDKWIRE_FAULT_STEP        create: no temporary file can be made (ENOSPC)
 *                             write:  the first write stores half its bytes, the next fails (ENOSPC)
 *                             fsync:  flushing the new content fails (EIO)
 *                             rename: putting the new content in place fails (EIO)
 *
 * A replacement is recognised by the temporary file it creates beside the target, whose name
 * holds the target's name.
 */
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

enum fault_step { step_none, step_create, step_write, step_fsync, step_rename };

static struct {
    int loaded;
    const char *file;
    long occurrence;
    enum fault_step step;
    long replacements_seen;
    int doomed_descriptor;
    char doomed_path[4096];
    int half_written;
} fault = {0, NULL, 1, step_none, 0, -1, "", 0};

static void load_settings(void) {
    if (fault.loaded) return;
    fault.loaded = 1;
    fault.file = getenv("SDKWIRE_FAULT_FILE");
    const char *occurrence = getenv("SDKWIRE_FAULT_OCCURRENCE");
    if (occurrence != NULL) fault.occurrence = strtol(occurrence, NULL, 10);
    const char *step = getenv("SDKWIRE_FAULT_STEP");
    if (step == NULL || fault.file == NULL || fault.file[0] == '\0') return;
    if (strcmp(step, "create") == 0) fault.step = step_create;
    if (strcmp(step, "write") == 0) fault.step = step_write;
    if (strcmp(step, "fsync") == 0) fault.step = step_fsync;
    if (strcmp(step, "rename") == 0) fault.step = step_rename;
}

static void *next_definition(const char *name) { return dlsym(RTLD_NEXT, name); }

static const char *last_component(const char *path) {
    const char *slash = strrchr(path, '/');
    return slash != NULL ? slash + 1 : path;
}

/* Whether the temporary file just named by this template is the one whose replacement fails. */
static int is_doomed_replacement(const char *template_path) {
    load_settings();
    if (fault.step == step_none || strstr(last_component(template_path), fault.file) == NULL) return 0;
    return ++fault.replacements_seen == fault.occurrence;
}

static int make_temporary(const char *name, char *template_path) {
    int (*real)(char *) = (int (*)(char *))next_definition(name);
    const int doomed = is_doomed_replacement(template_path);
    if (doomed && fault.step == step_create) {
        errno = ENOSPC;
        return -1;
    }
    const int descriptor = real(template_path);
    if (doomed && descriptor >= 0) {
        fault.doomed_descriptor = descriptor;
        strncpy(fault.doomed_path, template_path, sizeof fault.doomed_path - 1);
    }
    return descriptor;
}

int mkstemp(char *template_path) { return make_temporary("mkstemp", template_path); }
int mkstemp64(char *template_path) { return make_temporary("mkstemp64", template_path); }

ssize_t write(int descriptor, const void *bytes, size_t count) {
    ssize_t (*real)(int, const void *, size_t) = (ssize_t(*)(int, const void *, size_t))next_definition("write");
    if (descriptor == fault.doomed_descriptor && fault.step == step_write) {
        if (fault.half_written || count < 2) {
            errno = ENOSPC;
            return -1;
        }
        fault.half_written = 1;
        return real(descriptor, bytes, count / 2);
    }
    return real(descriptor, bytes, count);
}

int fsync(int descriptor) {
    int (*real)(int) = (int (*)(int))next_definition("fsync");
    if (descriptor == fault.doomed_descriptor && fault.step == step_fsync) {
        errno = EIO;
        return -1;
    }
    return real(descriptor);
}

int close(int descriptor) {
    int (*real)(int) = (int (*)(int))next_definition("close");
    /* The number may be given to another file once closed. */
    if (descriptor == fault.doomed_descriptor) fault.doomed_descriptor = -1;
    return real(descriptor);
}

int rename(const char *from, const char *to) {
    int (*real)(const char *, const char *) = (int (*)(const char *, const char *))next_definition("rename");
    if (fault.step == step_rename && fault.doomed_path[0] != '\0' && strcmp(from, fault.doomed_path) == 0) {
        errno = EIO;
        return -1;
    }
    return real(from, to);
}
