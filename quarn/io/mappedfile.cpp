#include "quarn/io/mappedfile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarn::io {

MappedFile::~MappedFile()
{
    close();
}

bool MappedFile::open(const std::string& path)
{
    close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    void* mapped = MAP_FAILED;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        // Populated at once: one call sets up every page instead of a fault
        // for each as the file is read.
        mapped = ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd,
                        0);
    ::close(fd);
    if (mapped == MAP_FAILED)
        return false;
    m_data = static_cast<const char*>(mapped);
    m_size = static_cast<std::size_t>(status.st_size);
    return true;
}

void MappedFile::close()
{
    if (m_data)
        ::munmap(const_cast<char*>(m_data), m_size);
    m_data = nullptr;
    m_size = 0;
}

} // namespace quarn::io
