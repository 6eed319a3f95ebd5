/*
 * Encodes a texture as text, so that the picture can travel as a plain string argument to a static
 * Java method.
 */
#include "Services/API/ShareAPI.h"

#include "platform/Core/Base64.h"
#include "platform/Presentation/ImageConversion.h"
#include "platform/Presentation/Texture2D.h"
#include "platform/Services/AndroidJavaClass.h"

namespace Services::API {

void ShareAPI::ShareImage(const std::string& title, const std::string& message,
                          const Texture2D& texture) {
    // Both encodings finish before the class proxy is opened, so no proxy is held while they run.
    const std::vector<uint8_t> png = ImageConversion::EncodeToPNG(texture);
    const std::string picture = Base64::Encode(png);
    AndroidJavaClass share(SHARE_CLASS);  // released on every way out of this call
    (void)share.CallStatic<std::string>("shareImage", title, message, picture);
}

}  // namespace Services::API
