#include "core/CmBufferPool.h"

#include <new>

CmBufferPool::CmBufferPool() = default;

CmBufferPool::~CmBufferPool()
{
    trim(0);
}

void CmBufferPool::takeStorage(CmBuffer& buffer, uint32 n)
{
    if (n == 0)
        return;
    if (!buffer.getData()) {
        FLock::Holder hold(lock);
        if (CmBuffer* pooled = removeFitting(n)) {
            buffer.take(*pooled);
            pooled->release();
            return;
        }
    }
    buffer.grow(n);
}

void CmBufferPool::giveBackStorage(CmBuffer& buffer)
{
    if (!buffer.getData())
        return;
    auto* holder = new (std::nothrow) CmBuffer;
    if (!holder)
        return;
    holder->take(buffer);
    keep(holder);
}

CmBuffer* CmBufferPool::takeBuffer(uint32 n)
{
    if (n != 0) {
        FLock::Holder hold(lock);
        if (CmBuffer* pooled = removeFitting(n))
            return pooled;
    }
    return new (std::nothrow) CmBuffer(n);
}

void CmBufferPool::giveBackBuffer(CmBuffer* buffer)
{
    if (!buffer)
        return;
    if (buffer->getData())
        keep(buffer);
    else
        buffer->release();
}

void CmBufferPool::trim(int32 n)
{
    if (n < 0)
        return;
    FLock::Holder hold(lock);
    buffers.setOwnership(CmContainer::kOwned);
    while (buffers.getCount() > n)
        buffers.removeAt(buffers.getCount() - 1);
    buffers.setOwnership(CmContainer::kNotOwned);
}

int32 CmBufferPool::getCount() const
{
    FLock::Holder hold(lock);
    return buffers.getCount();
}

CmBuffer* CmBufferPool::removeFitting(uint32 n)
{
    for (int32 i = 0; i < buffers.getCount(); ++i) {
        auto* pooled = static_cast<CmBuffer*>(buffers.at(i));
        if (pooled->getSize() >= n) {
            buffers.removeAt(i);
            return pooled;
        }
    }
    return nullptr;
}

void CmBufferPool::keep(CmBuffer* buffer)
{
    FLock::Holder hold(lock);
    if (!buffers.add(buffer))
        buffer->release();
}
