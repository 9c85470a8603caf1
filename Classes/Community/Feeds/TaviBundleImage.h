#pragma once
// The community layer's own pictures live under "TaviSDKResources.bundle/images/" in the application's
// resources; screens name them by their short name.

#include <QString>
#include <memory>

class UIImage;

// Null when the bundle holds no picture of that name.
std::shared_ptr<UIImage> taviBundleImage(const QString& name);
