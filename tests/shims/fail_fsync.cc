// LD_PRELOAD=libvelmora_fail_fsync.so: fsync() and fdatasync() fail with EIO, as on a disk that
// cannot make the written data durable. The write itself succeeded; only the sync reports it lost.
#include <cerrno>

extern "C" {

int fsync(int) {
    errno = EIO;
    return -1;
}

int fdatasync(int) {
    errno = EIO;
    return -1;
}

}
