return { title = "Choose", size = { 200, 100 }, centered = true,
  { type = "Text", position = { 5, 5 }, size = { 100, 10 }, text = "Name" },
  { type = "Edit", position = { 5, 20 }, size = { 100, 12 }, id = 100, autoHScroll = true },
  { type = "ComboBox", position = { 5, 40 }, size = { 100, 60 }, id = "101", sort = true },
  { type = "Button", position = { 10, 80 }, size = { 50, 14 }, text = "Ok", id = "Ok", default = true },
}
