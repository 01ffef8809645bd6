local ok = pcall(function() return os.execute("true") end)
xpcall(function() error({}) end, function(e) return io end)
return { title = tostring(ok), size = { 1, 2 }, { type = "Slider" } }
