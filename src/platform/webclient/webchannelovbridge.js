// The desktop's page-side bridge: run after the web-channel client library
// and the line that defines OOVAPI. It opens the page's socket and hands the
// desktop's bridge object to the web client.
(function () {
    if (typeof OOVAPI === "undefined" || typeof QWebChannel === "undefined")
        return;
    var socket = new WebSocket("ws://127.0.0.1:" + OOVAPI.__KELMAR_PORT__);
    socket.onopen = function () {
        new QWebChannel(socket, function (channel) {
            var api = channel.objects[OOVAPI.__KELMAR_WC_ID__];
            if (!api)
                return;
            window.OOVAPI.api = api;
            if (typeof window.ovClientAttach === "function")
                window.ovClientAttach(api);
            else
                window.ovPendingApi = api;
        });
    };
})();
