#pragma once

// A list of live components of one kind that the renderer walks each frame.

#include <algorithm>
#include <vector>

namespace engine
{

template <class T> class ComponentRegistry
{
public:
    void Add(T* _item)
    {
        if (std::find(items.begin(), items.end(), _item) == items.end())
        {
            items.push_back(_item);
        }
    }
    void Remove(T* _item) { items.erase(std::remove(items.begin(), items.end(), _item), items.end()); }
    const std::vector<T*>& all() const { return items; }

private:
    std::vector<T*> items;
};

} // namespace engine
