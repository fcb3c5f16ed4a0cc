#pragma once

class FileSystemChange;

// What an object implements to hear about changes in the file system: the
// monitor (FNMonitor) calls onFileSystemChange on the main thread for every
// reported change whose root the listener watches. The monitor keeps no
// reference to its listeners, so a listener removes itself
// (FNMonitor::removeListener with null) before it goes away. The change
// belongs to the monitor's message; take a reference to keep it.
class IFileSystemListener
{
public:
    virtual ~IFileSystemListener() = default;
    virtual void onFileSystemChange(FileSystemChange* change) = 0;
};
