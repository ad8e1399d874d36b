#pragma once
// The advert networks. Until they are wired in, there is no banner to show or hide.
class ADManagerWrapper {
public:
    ADManagerWrapper() = delete;

    // Shows or hides the banner advert of every configured network.
    static void ShowBanner(bool isShow);
};
